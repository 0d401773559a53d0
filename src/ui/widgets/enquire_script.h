#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// Answers the confirmation dialog without showing it, for as long as it lives, so code
// that asks questions can run where nobody is there to click. The dialog is still set up
// for every question; the next queued answer then presses its button. An answer whose
// button is not in the question's set, or an empty queue, acts as closing the dialog from
// its title bar and answers 0. Every question is recorded with the answer it got.
class EnquireScript {
public:
    struct Question {
        QString message;
        int buttonSet = 0;
        int icon = 0;
        int answer = 0;
        QStringList captions; // of the shown buttons, left to right
    };

    explicit EnquireScript(std::initializer_list<int> answers = {});
    ~EnquireScript();
    EnquireScript(const EnquireScript&) = delete;
    EnquireScript& operator=(const EnquireScript&) = delete;

    void Queue(int answer);
    // The script in force, or null.
    static EnquireScript* Active();
    // The next queued answer; 0 when none is left.
    int TakeAnswer();

    QList<Question> asked;
    // Called with each question once it is answered, before the asking code goes on.
    std::function<void(const Question&)> OnAsked;

private:
    std::deque<int> answers_;
    EnquireScript* previous_ = nullptr;
};
