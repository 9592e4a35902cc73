// Helpers of the one-dimensional program tests: text fixtures and table columns.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<double> values_of(const std::filesystem::path& path) {
    std::vector<double> values;
    for (const std::string& line : read_lines(path)) values.push_back(std::stod(line));
    return values;
}

// Cell c of every line after the label line of a tab-separated table.
inline std::vector<std::string> table_column(const std::vector<std::string>& lines, std::size_t c) {
    std::vector<std::string> cells;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        std::stringstream row(lines[r]);
        std::string cell;
        for (std::size_t i = 0; i <= c && std::getline(row, cell, '\t'); ++i) {
        }
        cells.push_back(cell);
    }
    return cells;
}

inline std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '\t');) cells.push_back(cell);
    return cells;
}

// The step headers a program printed, in order.
inline std::vector<std::string> step_lines(const std::string& out) {
    std::vector<std::string> steps;
    std::stringstream text(out);
    for (std::string line; std::getline(text, line);)
        if (line.rfind(" *** ", 0) == 0) steps.push_back(line);
    return steps;
}

// Runs sig_make with its defaults in dir, so that n001.txt is the chain's input.
inline void make_default_signal(const std::filesystem::path& dir) {
    const program_run made = run_program("sig_make", "", dir);
    ASSERT_EQ(made.status, 0) << made.err;
}

// A program run on the signal of sig_make that must refuse its parameters with
// this message, exit status 1 and no file written.
inline void expect_refused(const char* program, const std::vector<std::string>& answers, const std::string& err) {
    const std::filesystem::path dir = fresh_run_folder();
    make_default_signal(dir);
    const program_run run = run_program(program, answers_of(answers), dir);
    EXPECT_EQ(run.status, 1) << program;
    EXPECT_EQ(run.err, err) << program;
    EXPECT_EQ(list_files(dir), std::vector<std::string>{"n001.txt"}) << program << " wrote a file";
}
