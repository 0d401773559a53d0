/*
 * Lays out captioned pictures in a grid of fixed-size cells and paints them, under a title, into
 * one PNG file. Add records each picture at the current row and column and wraps when a row is
 * full, and NewRow forces a wrap. Save sizes the image from the last entry's row and draws each
 * entry at the place Add recorded for it.
 */
#include "contact_sheet.h"
#include <QFont>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int Gap = 8;
constexpr int CaptionHeight = 18;
constexpr int TitleHeight = 32;
} // namespace

ContactSheet::ContactSheet(const QString& title, int columns, QSize cell)
    : title_(title), columns_(std::max(columns, 1)), cell_(cell) {}

void ContactSheet::Add(const QImage& picture, const QString& caption) {
    // A full row wraps here, on the next Add, so a sheet never ends with an empty row.
    if (column_ >= columns_)
        NewRow();
    entries_.push_back({picture, caption, row_, column_});
    ++column_;
}

void ContactSheet::NewRow() {
    // Does nothing on an empty row, so a NewRow right after a wrap, or before the first Add, adds
    // no blank row.
    if (column_ == 0)
        return;
    ++row_;
    column_ = 0;
}

bool ContactSheet::Save(const QString& file, QString* error) const {
    // Entries are stored in row order, so the last entry's row gives the row count. Example: 9
    // columns of 192x144 cells give steps of 200 and 170, and a sheet 8 + 9*200 = 1808 wide and 32
    // + rows*170 + 8 high. An empty sheet is 40 high.
    const int rows = entries_.empty() ? 0 : entries_.back().row + 1;
    const int stepX = cell_.width() + Gap, stepY = cell_.height() + CaptionHeight + Gap;
    QImage sheet(Gap + columns_ * stepX, TitleHeight + rows * stepY + Gap, QImage::Format_RGB32);
    sheet.fill(QColor(48, 48, 52));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(Gap, 0, sheet.width() - 2 * Gap, TitleHeight), Qt::AlignVCenter, title_);
    font.setPixelSize(12);
    painter.setFont(font);
    for (const Entry& e : entries_) {
        const int x = Gap + e.column * stepX, y = TitleHeight + e.row * stepY;
        painter.setPen(QColor(220, 220, 220));
        painter.drawText(QRect(x, y, cell_.width(), CaptionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         e.caption);
        // A null picture leaves its cell with the caption only.
        if (!e.picture.isNull())
            painter.drawImage(QRect(QPoint(x, y + CaptionHeight), cell_), e.picture);
    }
    painter.end();
    QImageWriter writer(file, "png");
    if (writer.write(sheet))
        return true;
    if (error)
        *error = file + QStringLiteral(": ") + writer.errorString();
    return false;
}
