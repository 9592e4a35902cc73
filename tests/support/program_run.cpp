#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

fs::path fresh_run_folder() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "run";
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; }, '_');
    static int serial = 0;
    const fs::path dir = fs::path(CSMRI_TEST_TMP) / (name + "_" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string answers_of(const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& answer : answers) text += answer + "\n";
    return text;
}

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
const std::vector<const char*> EMULATOR = {CSMRI_EMULATOR};

// Starts the program in dir with its three streams on the given files, without
// a shell, and waits for it. The same file for out and err is one shared stream,
// as "> log 2>&1" gives it.
int run_in_folder(const fs::path& program, const std::vector<std::string>& arguments, const fs::path& dir,
                  const fs::path& in, const fs::path& out, const fs::path& err, std::size_t address_space) {
    std::vector<char*> argv;
    for (const char* word : EMULATOR) argv.push_back(const_cast<char*>(word));
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int out_file = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int streams[3] = {open(in.c_str(), O_RDONLY), out_file,
                                err == out ? out_file : open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)};
        for (int s = 0; s < 3; ++s)
            if (streams[s] < 0 || dup2(streams[s], s) < 0) _exit(126);
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (address_space != 0) {
            const rlimit cap{address_space, address_space};
            if (setrlimit(RLIMIT_AS, &cap) != 0) _exit(126);
        }
        execvp(argv[0], argv.data());  // the emulator may be named without its folder
        _exit(127);
    }
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

program_run run_with_streams(const std::string& name, const std::string& answers, fs::path dir,
                             const std::vector<std::string>& arguments, bool one_log, std::size_t address_space = 0) {
    if (dir.empty()) dir = fresh_run_folder();
    const fs::path input = dir / ".stdin";
    const fs::path out = dir / ".stdout";
    const fs::path err = one_log ? out : dir / ".stderr";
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

fs::path folder_with(const std::string& name, const std::vector<float>& image) {
    const fs::path dir = fresh_run_folder();
    write_f32_file(dir / name, image);
    return dir;
}

fs::path folder_with(const std::string& name, const std::vector<double>& image) {
    return folder_with(name, std::vector<float>(image.begin(), image.end()));
}

working_folder::working_folder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }

working_folder::~working_folder() { fs::current_path(saved_); }

std::vector<float> read_f32_file(const fs::path& path) {
    const std::string bytes = read_text_file(path);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

void write_f32_file(const fs::path& path, const std::vector<float>& values) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(values.data()),
               static_cast<std::streamsize>(values.size() * sizeof(float)));
}

std::vector<std::string> read_lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> list_files(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
