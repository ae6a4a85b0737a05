// The simulation's own failure type: a standard exception with a fixed message text, raised by the
// passes, the double buffer and the splats; the host logs one that leaves a step.
#pragma once
#include <exception>
#include <string>

class CustomException : public std::exception {
public:
    CustomException() = default;
    explicit CustomException(std::string message) : text(std::move(message)) {}
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};
