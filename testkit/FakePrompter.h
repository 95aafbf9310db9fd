// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "shell/Prompter.h"

namespace foldrune::test {

// Answers message boxes without showing them: records every text with its form and answers
// questions from a queue (No when the queue is empty).
class FakePrompter : public Prompter {
  public:
    struct Shown {
        char form;  // 'E' error, 'Q' question, 'I' information
        std::string text;
    };

    void error(const std::string& text) override { shown.push_back({'E', text}); }
    bool question(const std::string& text) override {
        shown.push_back({'Q', text});
        if (answers.empty())
            return false;
        bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void information(const std::string& text) override { shown.push_back({'I', text}); }

    std::string last() const { return shown.empty() ? std::string() : shown.back().text; }

    std::vector<Shown> shown;
    std::deque<bool> answers;
};

}  // namespace foldrune::test
