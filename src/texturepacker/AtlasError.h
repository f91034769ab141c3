// An error of an atlas file, in the engine's field form: "Message [key=value, ...]".
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

namespace plimora {

// Carries the error in two forms: what() gives the composed text with its fields, message() the
// bare message, so a handler need not cut the text apart.
class AtlasError : public std::runtime_error {
  public:
    AtlasError(const std::string& message, std::initializer_list<std::pair<const char*, std::string>> fields)
        : std::runtime_error(compose(message, fields)), message_(message) {}

    [[nodiscard]] const std::string& message() const { return message_; }

  private:
    // Static because it runs for the base class, before message_ is constructed.
    static std::string compose(const std::string& message,
                               std::initializer_list<std::pair<const char*, std::string>> fields) {
        std::string text = message + " [";
        bool first = true;
        for (const auto& [key, value] : fields) {
            if (!first) text += ", ";
            first = false;
            text += key;
            text += '=';
            text += value;
        }
        return text + "]";
    }

    std::string message_;
};

}  // namespace plimora
