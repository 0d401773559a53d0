#pragma once
// The export's progress on a terminal: the total and step bars, the step's text, the
// stage of the movie and the frame count, drawn as one line that is rewritten in place.
// When standard error is not a terminal, each new stage is printed as a line instead.
#include "platform/ui_ports.h"
#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <functional>

class TerminalProgress {
public:
    explicit TerminalProgress(FILE* stream);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Called on every update; the exporter uses it to notice Ctrl-C while converting.
    std::function<void()> OnUpdate;

    ILabelPort* TotalLabel() { return &totalLabel_; }
    ILabelPort* StepLabel() { return &stepLabel_; }
    ILabelPort* StageLabel() { return &stageLabel_; }
    ILabelPort* TotalFramesLabel() { return &totalFrames_; }
    ILabelPort* CurrentFrameLabel() { return &currentFrame_; }
    IProgressBarPort* TotalBar() { return &totalBar_; }
    IProgressBarPort* StepBar() { return &stepBar_; }
    IButtonPort* AbortButton() { return &abortButton_; }
    // For burning: the burner's status shows in the line (it prints nothing off a
    // terminal, where the log says the same), and each log line is printed above it.
    ILabelPort* StatusLabel() { return &statusLabel_; }
    ILogListPort* LogList() { return &logList_; }

    // Prints a line of its own; on a terminal the progress line is drawn again below it.
    void PrintLine(const QString& text);

    // Ends the line (the next output starts on a fresh line).
    void Finish();
    // The line as drawn for a terminal of `width` columns.
    QString Line(int width) const;

private:
    class Label : public ILabelPort {
    public:
        explicit Label(TerminalProgress* owner) : owner_(owner) {}
        void SetText(const QString& text) override {
            text_ = text;
            owner_->Changed(this);
        }
        QString Text() const override { return text_; }

    private:
        TerminalProgress* owner_;
        QString text_;
    };
    class Bar : public IProgressBarPort {
    public:
        explicit Bar(TerminalProgress* owner) : owner_(owner) {}
        void SetMin(int v) override { min_ = v; }
        void SetMax(int v) override { max_ = v; }
        void SetPosition(int v) override {
            position_ = v;
            owner_->Changed(nullptr);
        }
        int Min() const override { return min_; }
        int Max() const override { return max_; }
        int Position() const override { return position_; }
        void SetVisible(bool) override {}
        int Percent() const { return max_ > min_ ? (position_ - min_) * 100 / (max_ - min_) : 0; }

    private:
        TerminalProgress* owner_;
        int min_ = 0, max_ = 100, position_ = 0;
    };
    class Log : public ILogListPort {
    public:
        explicit Log(TerminalProgress* owner) : owner_(owner) {}
        void AddLine(const QString& line) override {
            ++lines_;
            owner_->PrintLine(line);
        }
        void Clear() override { lines_ = 0; }
        int LineCount() const override { return lines_; }
        void DeleteFirstLine() override {
            if (lines_ > 0)
                --lines_;
        }
        void SetTopLine(int) override {}

    private:
        TerminalProgress* owner_;
        int lines_ = 0;
    };
    class Button : public IButtonPort {
    public:
        void SetEnabled(bool) override {}
        void SetVisible(bool) override {}
        void SetCaption(const QString&) override {}
    };

    void Changed(const Label* label);
    void Draw();
    int Columns() const;

    FILE* stream_;
    bool terminal_;
    bool drawn_ = false;
    QElapsedTimer sinceDraw_;
    Label totalLabel_{this}, stepLabel_{this}, stageLabel_{this}, totalFrames_{this}, currentFrame_{this},
        statusLabel_{this};
    Log logList_{this};
    Bar totalBar_{this}, stepBar_{this};
    Button abortButton_;
};
