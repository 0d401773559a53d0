/*
 * Keeps, for each control handed to TQueuedPorts, a queued port that the work's thread writes and
 * reads under one mutex that all of them share, while the widgets themselves are touched only on
 * the user-interface thread. Each setter stores the new value, marks its control dirty, and then
 * calls Changed to raise the owner's pending flag. The owner's timer checks that flag every
 * IntervalMs and runs Flush, which calls Apply on every control in the order the ports were made.
 * Labels and bars keep only their latest state; a picture keeps the list of paints still to be
 * replayed.
 */
#include "ui/ports/queued_ports.h"
#include "ui/ports/qt_picture_surface_port.h"
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <optional>

// One control's state as the work set it, and what is still to be shown.
class TQueuedPorts::Control {
public:
    explicit Control(TQueuedPorts& owner) : owner_(owner) {}
    virtual ~Control() = default;
    // Under the owner's mutex, on the user-interface thread: shows what changed.
    virtual void Apply() = 0;

protected:
    TQueuedPorts& owner_;
};

namespace {

class QueuedLabel final : public TQueuedPorts::Control, public ILabelPort {
public:
    // The label's current text is taken as the starting value, so Text() answers correctly before
    // any SetText; a null label starts empty and is never written.
    QueuedLabel(TQueuedPorts& owner, QLabel* label, std::mutex& mutex, std::function<void()> changed)
        : Control(owner), label_(label), text_(label ? label->text() : QString()), mutex_(mutex),
          changed_(std::move(changed)) {}
    // Setting the same text again returns before changed_, so no flush is asked for; changed_ runs
    // after the lock is released because Changed locks the same non-recursive mutex and would
    // deadlock inside it.
    void SetText(const QString& text) override {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (text == text_)
                return;
            text_ = text;
            dirty_ = true;
        }
        changed_();
    }
    QString Text() const override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return text_;
    }
    // Runs under the owner's mutex, from Flush, so text_ and dirty_ need no lock of their own
    // here; a label already destroyed is skipped but its dirty mark is still cleared.
    void Apply() override {
        if (dirty_ && label_)
            label_->setText(text_);
        dirty_ = false;
    }

private:
    QPointer<QLabel> label_;
    QString text_;
    bool dirty_ = false;
    std::mutex& mutex_;
    std::function<void()> changed_;
};

class QueuedBar final : public TQueuedPorts::Control, public IProgressBarPort {
public:
    // Range and position start from the widget's own, so the work's first reads agree with what
    // the bar shows.
    QueuedBar(TQueuedPorts& owner, QProgressBar* bar, std::mutex& mutex, std::function<void()> changed)
        : Control(owner), bar_(bar), mutex_(mutex), changed_(std::move(changed)) {
        if (bar) {
            min_ = bar->minimum();
            max_ = bar->maximum();
            position_ = bar->value();
        }
    }
    void SetMin(int value) override { Set([&] { min_ = value; }); }
    void SetMax(int value) override { Set([&] { max_ = value; }); }
    // The upper bound is never below min_, so an inverted range pins the position to min_: with
    // min 10 and max 5, any value gives 10; with 0..100, 150 gives 100 and -5 gives 0.
    void SetPosition(int value) override {
        // Outside the range it shows as the nearest end, as the window's bars do.
        Set([&] { position_ = std::clamp(value, min_, std::max(min_, max_)); });
    }
    void SetVisible(bool visible) override { Set([&] { visible_ = visible; }); }
    int Min() const override { return Read(min_); }
    int Max() const override { return Read(max_); }
    int Position() const override { return Read(position_); }
    // The range is set before the value so the new position is not clamped against the old range;
    // visibility is applied only when SetVisible was called since the last flush, and is then
    // forgotten.
    void Apply() override {
        if (!dirty_ || !bar_)
            return;
        dirty_ = false;
        bar_->setRange(min_, max_);
        bar_->setValue(position_);
        if (visible_)
            bar_->setVisible(*visible_);
        visible_.reset();
    }

private:
    // Every setter marks the bar dirty, even when the value is unchanged, and, as with the label,
    // changed_ runs outside the lock.
    template <class Change> void Set(Change change) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            change();
            dirty_ = true;
        }
        changed_();
    }
    int Read(const int& value) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return value;
    }

    QPointer<QProgressBar> bar_;
    int min_ = 0, max_ = 100, position_ = 0;
    std::optional<bool> visible_;
    bool dirty_ = false;
    std::mutex& mutex_;
    std::function<void()> changed_;
};

class QueuedPicture final : public TQueuedPorts::Control, public IPictureSurfacePort {
public:
    QueuedPicture(TQueuedPorts& owner, QLabel* label, std::mutex& mutex, std::function<void()> changed)
        : Control(owner), surface_(label), size_(label ? label->size() : QSize()), mutex_(mutex),
          changed_(std::move(changed)) {}
    QSize Size() const override {
        const std::lock_guard<std::mutex> lock(mutex_);
        return size_;
    }
    void Paint(const QImage& image, const QRect& target) override {
        // The picture handed in may be a view of the work's own pixels: it is copied.
        const QImage copy = image.copy();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // A picture that covers the whole surface hides every one before it.
            if (target.contains(QRect(QPoint(0, 0), size_)))
                paints_.clear();
            paints_.push_back({copy, target});
        }
        changed_();
    }
    // Replays the paints in the order they were made, then drops them, so each paint reaches the
    // surface once.
    void Apply() override {
        for (const auto& [image, target] : paints_)
            surface_.Paint(image, target);
        paints_.clear();
    }

private:
    // Does the real drawing on the label, on the user-interface thread only, from Apply.
    QtPictureSurfacePort surface_;
    QSize size_;
    std::vector<std::pair<QImage, QRect>> paints_;
    std::mutex& mutex_;
    std::function<void()> changed_;
};

} // namespace

// The timer is a child of this object, so it runs on the thread that made this object, and is
// deleted with it.
TQueuedPorts::TQueuedPorts(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(IntervalMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        bool due = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // The flag is only read here; Flush clears it under its own lock.
            due = pending_;
        }
        if (due)
            Flush();
    });
    timer_->start();
}

TQueuedPorts::~TQueuedPorts() = default;

// The returned pointer stays valid after the move because the unique_ptr keeps the same object;
// calling this twice for one label makes two independent ports.
ILabelPort* TQueuedPorts::Label(QLabel* label) {
    auto port = std::make_unique<QueuedLabel>(*this, label, mutex_, [this] { Changed(); });
    ILabelPort* result = port.get();
    controls_.push_back(std::move(port));
    return result;
}

IProgressBarPort* TQueuedPorts::Bar(QProgressBar* bar) {
    auto port = std::make_unique<QueuedBar>(*this, bar, mutex_, [this] { Changed(); });
    IProgressBarPort* result = port.get();
    controls_.push_back(std::move(port));
    return result;
}

IPictureSurfacePort* TQueuedPorts::Picture(QLabel* label) {
    auto port = std::make_unique<QueuedPicture>(*this, label, mutex_, [this] { Changed(); });
    IPictureSurfacePort* result = port.get();
    controls_.push_back(std::move(port));
    return result;
}

void TQueuedPorts::Changed() {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ = true;
}

// Clearing pending_ and applying every control under one lock means no setter from the work's
// thread can slip in between a control's read and its dirty flag being cleared.
void TQueuedPorts::Flush() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = false;
        for (const auto& control : controls_)
            control->Apply();
    }
}
