// Raised by the readers of asset text formats (bitmap fonts, particle files): names the file and line.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ParseError : public std::runtime_error {
  public:
    // what() reads "file:line: message" (or "file: message" when line is 0).
    ParseError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
          file_(file),
          line_(line) {}
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] int line() const { return line_; }

  private:
    std::string file_;
    int line_;
};

}  // namespace engine
