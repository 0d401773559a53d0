/*
 * Fakes of the label, progress bar and log list ports. Each keeps the last value for its getters
 * and also appends every call to public fields that tests inspect. The label additionally notes
 * whether each SetText ran on the thread that constructed it.
 */
#pragma once
// Port fakes that remember what they were told, for asserting on texts and positions.
#include "platform/ui_ports.h"
#include <QStringList>
#include <QThread>
#include <vector>

class RecordingLabel : public ILabelPort {
public:
    void SetText(const QString& text) override {
        text_ = text;
        history.append(text);
        // Once any call arrives from another thread, the flag stays false for good.
        onMainThread = onMainThread && QThread::currentThread() == mainThread;
    }
    QString Text() const override { return text_; }
    QStringList history;
    // The thread that built the label, captured at construction.
    QThread* mainThread = QThread::currentThread();
    bool onMainThread = true;

private:
    QString text_;
};

class RecordingProgressBar : public IProgressBarPort {
public:
    void SetMin(int v) override { min_ = v; }
    void SetMax(int v) override { max_ = v; }
    void SetPosition(int v) override {
        position_ = v;
        positions.push_back(v);
    }
    int Min() const override { return min_; }
    int Max() const override { return max_; }
    int Position() const override { return position_; }
    void SetVisible(bool v) override {
        visible = v;
        visibility.push_back(v);
    }
    std::vector<int> positions;
    std::vector<bool> visibility;
    bool visible = true;

private:
    // The range is 0 to 100 until SetMin or SetMax is called.
    int min_ = 0, max_ = 100, position_ = 0;
};

class RecordingLogList : public ILogListPort {
public:
    void AddLine(const QString& line) override { lines.append(line); }
    void Clear() override {
        lines.clear();
        ++clears;
    }
    int LineCount() const override { return int(lines.size()); }
    // On an empty list this does nothing instead of failing.
    void DeleteFirstLine() override {
        if (!lines.isEmpty())
            lines.removeFirst();
    }
    void SetTopLine(int index) override { topLine = index; }
    void Repaint() override { ++repaints; }
    QStringList lines;
    // Stays at -1 until SetTopLine is first called.
    int topLine = -1;
    int clears = 0;
    int repaints = 0;
};
