#pragma once
// The large preview of the shown photo. The picture is decoded off the user-interface
// thread at the size it is shown (fitted) or whole (at 100 %); until it arrives the
// thumbnail stands in for it.
#include <QImage>
#include <QString>
#include <QWidget>

class QScrollArea;
#include "ui/main_window/thumb_pool.h"

class TPicturePreview : public QWidget {
    Q_OBJECT
public:
    TPicturePreview(ThumbPool* pool, QScrollArea* area, QWidget* parent = nullptr);

    // Shows the picture of the file; the stand-in is shown until it is decoded.
    void ShowFile(const QString& file, const QImage& standIn = QImage());
    // Empties the preview; its background becomes plain.
    void Clear();
    // Fit the picture into the area (true) or show it at its own size.
    void SetFit(bool fit);
    bool Fit() const { return fit_; }
    QString File() const { return file_; }
    // What is on screen: the decoded picture, the stand-in, or nothing.
    QImage Shown() const { return picture_; }
    // True once the file's own decoded picture is shown (not a stand-in).
    bool Complete() const { return complete_; }
    QString Problem() const { return problem_; }

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QSize WantedSize() const;
    void Ask();
    void Arrived(const QString& file, QSize size, const QImage& image, const PictureFacts& facts);
    void Relayout();

    ThumbPool* pool_;
    QScrollArea* area_;
    QString file_;
    QImage picture_;
    QString problem_;
    bool fit_ = true;
    bool complete_ = false;
};
