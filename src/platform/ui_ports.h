#pragma once
// Small interfaces through which the core reports to whatever shows it: the desktop
// program adapts Qt widgets, the command-line exporter a terminal line, and tests
// record what they are given. Every pointer to a port may be null, meaning "no such
// control"; callers skip it then. Each port repaints at once when told to.
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <utility>

class ILabelPort {
public:
    virtual ~ILabelPort() = default;
    virtual void SetText(const QString& text) = 0;
    virtual QString Text() const = 0;
    virtual void Repaint() {}
};

class IProgressBarPort {
public:
    virtual ~IProgressBarPort() = default;
    virtual void SetMin(int value) = 0;
    virtual void SetMax(int value) = 0;
    virtual void SetPosition(int value) = 0;
    virtual int Min() const = 0;
    virtual int Max() const = 0;
    virtual int Position() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Repaint() {}
};

// A surface a picture is painted on, scaled into a rectangle of the surface.
class IPictureSurfacePort {
public:
    virtual ~IPictureSurfacePort() = default;
    virtual QSize Size() const = 0;
    virtual void Paint(const QImage& image, const QRect& target) = 0;
    virtual void Repaint() {}
};

class IButtonPort {
public:
    virtual ~IButtonPort() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void Repaint() {}
    // Called during long work that has nothing new to show, so that a press can still
    // come through; an adapter that keeps its window live lets it handle pending events.
    virtual void Poll() {}
    // What a press runs. The core hands its handler over here; the adapter calls
    // Click() when the user presses the button.
    void SetOnClick(std::function<void()> handler) { onClick_ = std::move(handler); }
    void Click() {
        if (onClick_)
            onClick_();
    }

private:
    std::function<void()> onClick_;
};

class ILogListPort {
public:
    virtual ~ILogListPort() = default;
    virtual void AddLine(const QString& line) = 0;
    virtual void Clear() = 0;
    // Lets a long log drop its oldest lines and keep the newest in view.
    virtual int LineCount() const = 0;
    virtual void DeleteFirstLine() = 0;
    // Scrolls so that the line (0-based) is the top visible one, as far as the list can.
    virtual void SetTopLine(int index) = 0;
    virtual void Repaint() {}
};
