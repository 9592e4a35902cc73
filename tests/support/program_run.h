// Program test harness: runs a built program of the suite in a fresh folder
// with answers on standard input, and collects what it printed and wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct program_run {
    int status = -1;            // exit status, or -1 when it did not exit normally
    std::string out;            // standard output
    std::string err;            // standard error
    std::filesystem::path dir;  // the folder it ran in, kept for inspection
};

// A fresh, empty folder for one run, named after the running test.
std::filesystem::path fresh_run_folder();

// Runs program `name` of build/bin (or the program at `name` when it is an
// absolute path) in `dir` (a fresh folder when empty) with `answers` as its
// standard input (one answer per line; "" keeps every default) and `arguments`
// on its command line (make_phantom's; the programs take none).
program_run run_program(const std::string& name, const std::string& answers, std::filesystem::path dir = {},
                        const std::vector<std::string>& arguments = {});

// Built with AddressSanitizer, whose allocator reports a failed allocation itself.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
constexpr bool ADDRESS_SANITIZER = __has_feature(address_sanitizer);
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// The same with the program's address space capped at `address_space` bytes,
// set in the child before it starts the program (as "ulimit -v" does).
program_run run_program_within(std::size_t address_space, const std::string& name, const std::string& answers,
                               std::filesystem::path dir = {});
// False where the cap would measure something else: under an emulator, which
// reserves the guest's address space, and in the sanitizer build, whose shadow
// memory is reserved address space too.
bool address_space_caps_apply();

// The same with standard output and standard error in one file, as "> log 2>&1"
// gives it: `out` holds that log, `err` stays empty.
program_run run_program_logged(const std::string& name, const std::string& answers, std::filesystem::path dir = {});

// A program run as a person at a terminal runs it: its standard input and
// output on pipes, so that a test can read a question before it answers.
class program_session {
   public:
    explicit program_session(const std::string& name);
    ~program_session();
    program_session(const program_session&) = delete;
    program_session& operator=(const program_session&) = delete;
    // Whether standard output shows `text` past what an earlier wait took, within
    // `seconds`: a question that only a later answer or the end would flush never does.
    bool shows(const std::string& text, double seconds);
    // Writes the line and its "\n"; false when the program no longer reads
    // (it has ended), which fails the test instead of ending it by SIGPIPE.
    [[nodiscard]] bool answer(const std::string& line);
    const std::string& shown() const { return out_; }  // standard output so far
    // Ends the input, reads the rest of standard output and waits for the program.
    program_run finish();

   private:
    int pid_ = -1, to_ = -1, from_ = -1;
    std::string out_;
    std::size_t seen_ = 0;
    std::filesystem::path dir_;
};

// Joins answers into dialogue input, each ended by "\n".
std::string answers_of(const std::vector<std::string>& answers);

// A fresh folder holding one raw float32 image (doubles are rounded to floats).
std::filesystem::path folder_with(const std::string& name, const std::vector<float>& image);
std::filesystem::path folder_with(const std::string& name, const std::vector<double>& image);

// While it lives, the working folder is dir: in-process runs name their run
// folders as the programs do (a plain name, used twice).
class working_folder {
   public:
    explicit working_folder(const std::filesystem::path& dir);
    ~working_folder();
    working_folder(const working_folder&) = delete;
    working_folder& operator=(const working_folder&) = delete;

   private:
    std::filesystem::path saved_;
};

// Raw float32 files and text files inside a run folder.
std::vector<float> read_f32_file(const std::filesystem::path& path);
void write_f32_file(const std::filesystem::path& path, const std::vector<float>& values);
std::string read_text_file(const std::filesystem::path& path);
std::vector<std::string> read_lines(const std::filesystem::path& path);
std::vector<std::string> list_files(const std::filesystem::path& dir);  // names, sorted
