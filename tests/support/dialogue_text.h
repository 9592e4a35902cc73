// What a program's dialogue prints when every answer keeps its default.
#pragma once

#include <string>
#include <vector>

struct prompt_default {
    std::string prompt;
    std::string value;  // as printed: text, "%d" or "%f"
};

inline std::string dialogue_text(const std::string& title, const std::vector<prompt_default>& entries) {
    std::string text = "\n" + title + "\n\n";
    for (const prompt_default& e : entries) text += " " + e.prompt + " [" + e.value + "] :";
    return text + "\n";
}
