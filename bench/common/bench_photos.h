#pragma once
// The benchmarks' camera photos: large JPEGs with texture that JPEG cannot squeeze away
// (gradients, shapes and per-pixel grain), drawn once into a folder and kept there for
// later runs.
#include <QString>
#include <QStringList>

// Writes folder/photoNNN.jpg for n = 0 .. count - 1 (every third one portrait) unless it
// is there already; prints each file it writes. 0 on success, 1 when a file cannot be
// written.
int GenerateBenchPhotos(const QString& folder, int count, int width = 6000, int height = 4000);

// The photos in the folder, by name.
QStringList BenchPhotos(const QString& folder);
