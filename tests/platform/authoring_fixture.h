#pragma once
// Calls the authoring library the way the burner does: loaded for each call, with the
// two command-line shaped vectors.
#include <QString>
#include <dlfcn.h>
#include <string>
#include <vector>

// Answers the function's result, or -1000 when the library or its export is missing.
inline int CallAuthoring(const std::vector<std::string>& arguments) {
    void* library = dlopen(PICTAVO_AUTHORING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return -1000;
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "CreatIFOVOB"));
    int result = -1000;
    if (entry) {
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (auto& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        result = entry(static_cast<int>(copies.size()), argv.data());
    }
    dlclose(library);
    return result;
}

// The titles call, then the table of contents: a complete DVD-Video folder in folder.
inline int AuthorDvd(const QString& folder, const QString& movie) {
    const std::string dir = folder.toStdString();
    const int titles = CallAuthoring({"Project3.exe", "-o", dir, "-f", movie.toStdString()});
    if (titles != 0)
        return titles;
    return CallAuthoring({"Project3.exe", "-T", "-o", dir});
}
