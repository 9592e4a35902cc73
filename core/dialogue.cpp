// The parameter dialogue that every program runs first.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core.h"

namespace {

// Reads one answer like fgets into a PARAM_LINE_SIZE buffer. Returns false at the
// end of input. The rest of a line longer than 255 bytes is discarded, so that it
// never becomes the next answer.
bool read_answer(char (&line)[PARAM_LINE_SIZE]) {
    if (std::fgets(line, PARAM_LINE_SIZE, stdin) == nullptr) return false;
    const std::size_t length = std::strlen(line);
    if (length == PARAM_LINE_SIZE - 1 && line[length - 1] != '\n') {
        int c;
        while ((c = std::getchar()) != EOF && c != '\n') {
        }
    }
    return true;
}

// A line end is "\n" or "\r\n"; neither byte ever reaches a value.
void strip_line_end(char* line) {
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
}

// atoi rules (leading white space, optional sign, digits), saturated at the int
// range instead of the undefined overflow of atoi.
int answer_to_int(const char* line) {
    errno = 0;
    const long value = std::strtol(line, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void show_prompt(const param_entry& entry) {
    switch (entry.kind) {
        case PARAM_TEXT:
            std::printf(" %s [%s] :", entry.prompt, static_cast<const char*>(entry.value));
            break;
        case PARAM_INT:
            std::printf(" %s [%d] :", entry.prompt, *static_cast<const int*>(entry.value));
            break;
        case PARAM_REAL:
            std::printf(" %s [%f] :", entry.prompt, drop_nan_sign(*static_cast<const double*>(entry.value)));
            break;
    }
    std::fflush(stdout);
}

void take_answer(const param_entry& entry, char* line) {
    strip_line_end(line);
    switch (entry.kind) {
        case PARAM_TEXT:
            // A longer text would be a different file name than the one typed.
            if (std::strlen(line) > PARAM_TEXT_SIZE - 1) fail("text answer longer than 49 bytes", line);
            std::strcpy(static_cast<char*>(entry.value), line);
            break;
        case PARAM_INT:
            *static_cast<int*>(entry.value) = answer_to_int(line);
            break;
        case PARAM_REAL:
            *static_cast<double*>(entry.value) = std::strtod(line, nullptr);
            break;
    }
}

}  // namespace

void ask_params(const char* banner, const param_entry* entries, int count) {
    end_on_failed_allocation();
    // Step lines and results go out line by line, so that a log that takes both
    // streams shows them where they happened among the progress lines and errors.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    std::printf("\n%s\n\n", banner);
    char line[PARAM_LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        show_prompt(entries[i]);
        if (!read_answer(line)) continue;
        if (line[0] == '\n' || (line[0] == '\r' && line[1] == '\n')) continue;
        take_answer(entries[i], line);
    }
    std::printf("\n");
    std::fflush(stdout);
}

void print_step(const char* title) { std::printf(" *** %s ***\n", title); }
