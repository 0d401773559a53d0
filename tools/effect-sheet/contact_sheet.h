#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

// A grid of captioned pictures under a title, saved as one PNG file.
class ContactSheet {
public:
    // columns: pictures per row; cell: the size every picture is shown at.
    ContactSheet(const QString& title, int columns, QSize cell);

    void Add(const QImage& picture, const QString& caption);
    // Starts the next picture on a new row.
    void NewRow();
    // False, with the reason in *error, when the file cannot be written.
    bool Save(const QString& file, QString* error) const;

private:
    struct Entry {
        QImage picture;
        QString caption;
        int row;
        int column;
    };
    QString title_;
    int columns_;
    QSize cell_;
    std::vector<Entry> entries_;
    int row_ = 0;
    int column_ = 0;
};
