#pragma once
// Text stored by older Windows programs: UTF-8 when the bytes are valid UTF-8, else the
// Western code page (Windows-1252). A byte order mark at the start is kept as a
// character; callers that do not want it remove it.
#include <QByteArrayView>
#include <QString>

QString DecodeUtf8OrWindows1252(QByteArrayView bytes);
