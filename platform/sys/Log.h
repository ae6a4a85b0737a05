// The app's plain line log. Every subsystem writes fixed one-line messages through Log::write; there
// are no levels. Lines go to standard error; tests capture them with Log::Capture.
// Thread rule: write() may be called from any thread (it takes a short lock).
#pragma once
#include <string>
#include <vector>

class Log {
public:
    // Writes one line (no trailing newline needed).
    static void write(const std::string& line);

    // While a Capture lives, every line is also collected into `lines` (innermost capture only).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        std::vector<std::string> lines() const;
        bool contains(const std::string& text) const;  // true when a line contains `text`
    private:
        std::vector<std::string> collected;
        Capture* outer;
        friend class Log;
    };

    // Silences standard error output (tests that provoke many failures); capturing still works.
    static void setQuiet(bool quiet);
};
