/*
 * Runs the suite's built programs as child processes for tests. Each run gets a fresh folder named
 * after the current test; its standard input is written to a file there, and its output and files
 * are read back after it exits. run_program, run_program_within and run_program_logged all go
 * through run_with_streams and run_in_folder, differing only in whether standard error shares the
 * standard output file and whether an address-space cap is set. program_session instead keeps
 * pipes to a live child: a test waits for output with shows, sends lines with answer, and then
 * calls finish to close input, drain output and collect the exit status.
 */
#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

fs::path fresh_run_folder() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "run";
    // Every character other than a letter, digit or dot becomes an underscore, so suite "A/B" with
    // test "c d" gives "A_B.c_d".
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; }, '_');
    // The serial is shared by every call in this process and adds _1, _2 and so on, so several
    // runs within one test get distinct folders.
    static int serial = 0;
    const fs::path dir = fs::path(CSMRI_TEST_TMP) / (name + "_" + std::to_string(++serial));
    // Removing before creating leaves the folder empty even when an earlier run of the test
    // executable left one of the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Each answer gets its own "\n", so {"a", "", "3"} gives "a\n\n3\n", and an empty vector gives the
// empty string.
std::string answers_of(const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& answer : answers) text += answer + "\n";
    return text;
}

// Reads in binary mode, so the bytes come back unchanged; a file that cannot be opened yields an
// empty string rather than an error.
std::string read_text_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

// The command that starts a program built for another machine, from the
// emulator the tests run under (none for a native build).
#if !defined(CSMRI_EMULATOR)
#define CSMRI_EMULATOR
#endif
// Holds the emulator's command words, or nothing when CSMRI_EMULATOR was not set, which leaves
// argv starting with the program itself.
const std::vector<const char*> EMULATOR = {CSMRI_EMULATOR};

// Starts the program in dir with its three streams on the given files, without
// a shell, and waits for it. The same file for out and err is one shared stream,
// as "> log 2>&1" gives it.
int run_in_folder(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& dir,
                  const fs::path& in, const fs::path& out, const fs::path& err, std::size_t address_space) {
    // The argument vector is built before fork, so the child only makes system calls; its pointers
    // borrow from program, arguments and EMULATOR, which outlive the exec.
    std::vector<char*> argv;
    for (const char* word : EMULATOR) argv.push_back(const_cast<char*>(word));
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    // A failed fork reports −1, the same status as a child that did not exit normally.
    if (pid < 0) return -1;
    if (pid == 0) {
        // The child opens stdin, stdout and stderr and moves them onto descriptors 0, 1 and 2.
        // When err equals out, one descriptor is duplicated twice, so both streams share one file
        // offset. A failed open, dup2 or chdir exits with 126 and a failed exec with 127, which
        // keeps setup failures apart from the program's own statuses.
        const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int streams[3] = {open(in.c_str(), O_RDONLY), out_file,
                                err == out ? out_file : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int s = 0; s < 3; ++s)
            if (streams[s] < 0 || dup2(streams[s], s) < 0) _exit(126);
        if (chdir(dir.c_str()) != 0) _exit(126);
        // The cap is set in the child just before exec, so it bounds the started program (and any
        // emulator) but never the test executable; 0 means no cap.
        if (address_space != 0) {
            const rlimit cap{address_space, address_space};
            if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(126);
        }
        execvp(argv[0], argv.data());  // the emulator may be named without its folder
        _exit(127);
    }
    int raw = 0;
    // waitpid is retried when a signal interrupts it. The exit status is read only for a normal
    // exit, so a crash or a kill gives −1.
    while (waitpid(pid, &raw, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The answers go into .stdin inside the run folder, and the streams into .stdout and .stderr, or
// both into .stdout when one_log. These three files are removed after reading, so list_files on
// run.dir shows only what the program itself wrote.
program_run run_with_streams(const std::string& name, const std::string& answers, fs::path dir,
                             const std::vector<std::string>& arguments, bool one_log, std::size_t address_space = 0) {
    if (dir.empty()) dir = fresh_run_folder();
    const fs::path input = dir / ".stdin";
    const fs::path out = dir / ".stdout";
    const fs::path err = one_log ? out : dir / ".stderr";
    // The temporary stream is flushed and closed at the end of this statement, before the child
    // opens the file.
    std::ofstream(input, std::ios::binary) << answers;
    program_run run;
    run.status = run_in_folder(fs::path(CSMRI_BIN_DIR) / name, arguments, dir, input, out, err, address_space);
    run.out = read_text_file(out);
    if (!one_log) run.err = read_text_file(err);
    run.dir = dir;
    fs::remove(input);
    fs::remove(out);
    fs::remove(err);
    return run;
}

}  // namespace

// Makes two pipes: in carries answers from to_ to the child's stdin, and out carries the child's
// stdout to from_. Standard error goes to .stderr in the session's folder, where finish reads it.
// If making the pipes fails, pid_, to_ and from_ stay −1, so answer returns false and finish
// returns status −1.
program_session::program_session(const std::string& name) : dir_(fresh_run_folder()) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    const fs::path program = fs::path(CSMRI_BIN_DIR) / name;
    std::vector<char*> argv;
    for (const char* word : EMULATOR) argv.push_back(const_cast<char*>(word));
    argv.push_back(const_cast<char*>(program.c_str()));
    argv.push_back(nullptr);
    const fs::path err = dir_ / ".stderr";
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        const int err_file = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || err_file < 0 || dup2(err_file, 2) < 0) _exit(126);
        // With all four pipe ends closed after dup2, descriptors 0 and 1 are the child's only
        // ends. It sees end of input when the parent closes to_, and the parent sees end of output
        // once the child exits.
        for (const int end : {in[0], in[1], out[0], out[1]}) close(end);
        if (chdir(dir_.c_str()) != 0) _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    // Closing the parent's copy of the write end is what lets a read on from_ return 0 after the
    // child ends.
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
}

// If finish has not already reaped the child, kills and reaps it so no process outlives the
// session.
program_session::~program_session() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// Searches the output gathered so far from seen_ onward, and on a match moves seen_ past it, so a
// repeated prompt must appear again to be found. Otherwise it polls for at most the time left,
// e.g. 500 ms at first for 0.5 seconds, and appends up to 4096 bytes per read. A timeout or failed
// poll goes back to the deadline check, and end of output stops the wait.
bool program_session::shows(const std::string& text, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const std::size_t at = out_.find(text, seen_);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (from_ < 0 || left.count() <= 0) return false;
        pollfd ready{from_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(from_, chunk, sizeof chunk);
        if (got <= 0) return out_.find(text, seen_) != std::string::npos;
        out_.append(chunk, static_cast<std::size_t>(got));
    }
}

namespace {

// While it lives, a write into a pipe whose program has ended fails with EPIPE
// instead of ending the test executable by SIGPIPE.
class sigpipe_ignored {
   public:
    sigpipe_ignored() : saved_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~sigpipe_ignored() { std::signal(SIGPIPE, saved_); }
    sigpipe_ignored(const sigpipe_ignored&) = delete;
    sigpipe_ignored& operator=(const sigpipe_ignored&) = delete;

   private:
    // The disposition in force before construction, which the destructor restores.
    void (*saved_)(int);
};

}  // namespace

// Loops because a pipe write may accept only part of the text. EINTR retries, while any other
// failure or a zero write stops with sent short, giving false. After finish has set to_ to −1,
// nothing is written and the result is false.
bool program_session::answer(const std::string& line) {
    const std::string text = line + "\n";
    const sigpipe_ignored quiet;
    std::size_t sent = 0;
    while (to_ >= 0 && sent < text.size()) {
        const ssize_t put = write(to_, text.data() + sent, text.size() - sent);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        sent += static_cast<std::size_t>(put);
    }
    return sent == text.size();
}

// Closing to_ first gives the program end of input, so one still waiting for answers can go on or
// end. Draining stdout before waitpid keeps a program with more than a pipe's worth of output from
// blocking on a full pipe. pid_ becomes −1 so the destructor neither kills nor waits again, and a
// failed waitpid leaves status −1.
program_run program_session::finish() {
    if (to_ >= 0) close(to_);
    to_ = -1;
    char chunk[4096];
    for (ssize_t got; from_ >= 0 && (got = read(from_, chunk, sizeof chunk)) > 0;)
        out_.append(chunk, static_cast<std::size_t>(got));
    program_run run;
    int raw = 0;
    if (pid_ > 0 && waitpid(pid_, &raw, 0) == pid_) run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    pid_ = -1;
    run.out = out_;
    run.err = read_text_file(dir_ / ".stderr");
    run.dir = dir_;
    return run;
}

program_run run_program(const std::string& name, const std::string& answers, fs::path dir,
                        const std::vector<std::string>& arguments) {
    return run_with_streams(name, answers, std::move(dir), arguments, false);
}

program_run run_program_within(std::size_t address_space, const std::string& name, const std::string& answers,
                               fs::path dir) {
    return run_with_streams(name, answers, std::move(dir), {}, false, address_space);
}

bool address_space_caps_apply() { return !ADDRESS_SANITIZER && EMULATOR.empty(); }

program_run run_program_logged(const std::string& name, const std::string& answers, fs::path dir) {
    return run_with_streams(name, answers, std::move(dir), {}, true);
}

// Writes the image under name in a fresh folder and returns that folder, ready to pass as dir to
// run_program.
fs::path folder_with(const std::string& name, const std::vector<float>& image) {
    const fs::path dir = fresh_run_folder();
    write_f32_file(dir / name, image);
    return dir;
}

fs::path folder_with(const std::string& name, const std::vector<double>& image) {
    return folder_with(name, std::vector<float>(image.begin(), image.end()));
}

// Saves the current folder before switching, so the destructor can restore it; fs::current_path
// throws if dir cannot be entered.
working_folder::working_folder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }

working_folder::~working_folder() { fs::current_path(saved_); }

// Takes the bytes in native byte order, and trailing bytes short of a whole float are dropped: a
// 10-byte file gives two values.
std::vector<float> read_f32_file(const fs::path& path) {
    const std::string bytes = read_text_file(path);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// Writes four bytes per value as they lie in memory and replaces any earlier file, so
// read_f32_file returns the same floats.
void write_f32_file(const fs::path& path, const std::vector<float>& values) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()),
               static_cast<std::streamsize>(values.size() * sizeof(float)));
}

// Lines come back without their newline; a final line with no newline is still returned, and a
// trailing newline adds no empty line.
std::vector<std::string> read_lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Sorting makes comparisons with an expected vector independent of directory order; the harness's
// dot files are already removed after each run.
std::vector<std::string> list_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
