#pragma once

#include <exception>
#include <string>

namespace zovek::engine {

// A message of the engine: an error ends the run, a warning lets it go on. Numbered messages are
// those of the engine's table of errors and warnings; number 0 is a refusal of a feature this engine
// does not compute.
struct Message
{
    enum class Kind { Error, Warning };
    Kind kind = Kind::Error;
    int number = 0;
    std::string text;

    bool isError() const { return kind == Kind::Error; }
};

// Error number (1 to 33) with X and Y filled in where its text has them.
Message errorMessage(int number, const std::string &x = {}, const std::string &y = {});
// Warning number (1 to 3).
Message warningMessage(int number);
// A feature this engine does not compute: what, in the words of its parameters.
Message notComputedMessage(const std::string &feature);

// Thrown where an error ends the run; the run's driver turns it into its result.
class EngineError : public std::exception
{
public:
    explicit EngineError(Message m) : message(std::move(m)) {}
    const char *what() const noexcept override { return message.text.c_str(); }
    Message message;
};

[[noreturn]] void fail(int number, const std::string &x = {}, const std::string &y = {});

// A whole number as the messages print it.
std::string messageNumber(long long n);

} // namespace zovek::engine
