#include "program_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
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

program_run run_program(const std::string& name, const std::string& answers, fs::path dir) {
    if (dir.empty()) dir = fresh_run_folder();
    const fs::path input = dir / ".stdin";
    const fs::path out = dir / ".stdout";
    const fs::path err = dir / ".stderr";
    std::ofstream(input, std::ios::binary) << answers;
    const std::string command =
        "cd '" + dir.string() + "' && '" + std::string(CSMRI_BIN_DIR) + "/" + name + "' < .stdin > .stdout 2> .stderr";
    const int raw = std::system(command.c_str());
    program_run run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = read_text_file(out);
    run.err = read_text_file(err);
    run.dir = dir;
    fs::remove(input);
    fs::remove(out);
    fs::remove(err);
    return run;
}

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
