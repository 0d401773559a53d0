/*
 * Scripts form a stack through a file-wide pointer: each new one becomes active and remembers the
 * one before, which its destructor restores, so scripts must end in reverse order of creation.
 */
#include "ui/widgets/enquire_script.h"

namespace {
EnquireScript* activeScript = nullptr;
}

EnquireScript::EnquireScript(std::initializer_list<int> answers)
    : answers_(answers), previous_(activeScript) {
    activeScript = this;
}

EnquireScript::~EnquireScript() {
    activeScript = previous_;
}

void EnquireScript::Queue(int answer) {
    answers_.push_back(answer);
}

EnquireScript* EnquireScript::Active() {
    return activeScript;
}

int EnquireScript::TakeAnswer() {
    if (answers_.empty())
        return 0;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}
