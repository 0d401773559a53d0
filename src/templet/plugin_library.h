#pragma once
#include <QString>

// A loaded shared library, unloaded when the object goes. Symbols found through it
// are valid only while it lives.
class PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the library; false with the loader's reason in Error() when it cannot.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }
    // The address of an exported symbol, or null.
    void* Symbol(const char* name) const;
    QString Error() const { return error_; }

private:
    void* handle_ = nullptr;
    QString error_;
};
