/*
 * Shows the export's progress labels and bars as one status line on a terminal stream, or as plain
 * log lines when the stream is not a terminal. Every label setter and every bar position change
 * calls Changed, which decides whether to draw. On a terminal, changes to the step, stage or
 * status text redraw at once, and other changes redraw at most every 100 ms. PrintLine wipes the
 * drawn line, writes its text and draws the line again below it. Finish, which the destructor also
 * runs, draws the last state and ends the line.
 */
#include "terminal_progress.h"
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// The line is redrawn at most this often; the frame counter changes every frame.
constexpr qint64 RedrawMilliseconds = 100;

QString BarText(int percent, int width) {
    // Example: 45 percent at width 20 gives 900 / 100 = 9 '#' and 11 '.'.
    const int filled = std::clamp(percent, 0, 100) * width / 100;
    return QStringLiteral("[") + QString(filled, QLatin1Char('#')) +
           QString(width - filled, QLatin1Char('.')) + QStringLiteral("]");
}

void Write(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

// Whether the stream is a terminal is decided once, so a redirected stream never receives the
// carriage-return redraws.
TerminalProgress::TerminalProgress(FILE* stream) : stream_(stream), terminal_(isatty(fileno(stream)) != 0) {
    sinceDraw_.start();
}

TerminalProgress::~TerminalProgress() {
    Finish();
}

int TerminalProgress::Columns() const {
    winsize size{};
    // The width falls back to 100 when the stream is not a terminal, when the query fails, or when
    // the terminal reports 20 columns or fewer.
    if (terminal_ && ioctl(fileno(stream_), TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
    return 100;
}

QString TerminalProgress::Line(int width) const {
    QString line = QStringLiteral("%1 %2 %3% ")
                       .arg(totalLabel_.Text().isEmpty() ? QStringLiteral("Total") : totalLabel_.Text(),
                            BarText(totalBar_.Percent(), 20))
                       .arg(totalBar_.Percent(), 3);
    line += QStringLiteral("| %1 %2% ").arg(BarText(stepBar_.Percent(), 10)).arg(stepBar_.Percent(), 3);
    if (!currentFrame_.Text().isEmpty())
        line += QStringLiteral("| frame %1/%2 ").arg(currentFrame_.Text(), totalFrames_.Text());
    // The status text takes precedence over the stage text, and the stage text takes precedence
    // over the step text.
    QString stage = stageLabel_.Text().isEmpty() ? stepLabel_.Text() : stageLabel_.Text();
    if (!statusLabel_.Text().isEmpty())
        stage = statusLabel_.Text();
    line += QStringLiteral("| ") + stage;
    // The line is kept one column short of the width, so Draw's padding count is never negative.
    if (line.size() > width - 1)
        line = line.left(width - 1);
    return line;
}

void TerminalProgress::Changed(const Label* label) {
    // Bar changes arrive with a null label, so off a terminal they print nothing.
    if (!terminal_) {
        // A log: one line per step text and per stage of the movie.
        if (label == &stepLabel_ || label == &stageLabel_) {
            if (!label->Text().isEmpty())
                Write(stream_, label->Text() + QLatin1Char('\n'));
        }
    } else if (label == &stageLabel_ || label == &stepLabel_ || label == &statusLabel_ ||
               sinceDraw_.elapsed() >= RedrawMilliseconds) {
        Draw();
    }
    if (OnUpdate)
        OnUpdate();
}

void TerminalProgress::PrintLine(const QString& text) {
    // Overwrites the drawn line with spaces and returns to its start, so the text does not mix
    // with the bar.
    if (terminal_ && drawn_)
        Write(stream_,
              QStringLiteral("\r") + QString(Columns() - 1, QLatin1Char(' ')) + QStringLiteral("\r"));
    Write(stream_, text + QLatin1Char('\n'));
    if (terminal_ && drawn_)
        Draw();
}

void TerminalProgress::Draw() {
    const int width = Columns();
    QString line = Line(width);
    // The padding covers what remains of a longer line drawn before this one.
    line = QStringLiteral("\r") + line + QString(width - 1 - line.size(), QLatin1Char(' '));
    Write(stream_, line);
    drawn_ = true;
    sinceDraw_.restart();
}

void TerminalProgress::Finish() {
    // drawn_ is reset, so a second call from the destructor writes nothing.
    if (terminal_ && drawn_) {
        Draw();
        Write(stream_, QStringLiteral("\n"));
        drawn_ = false;
    }
}
