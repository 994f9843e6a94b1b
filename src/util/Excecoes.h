#pragma once
// Failures of the system. Every failure is an exception carrying the message the user
// sees, in UTF-8; nothing in the core catches them, the window and the command line
// show them.
#include <stdexcept>
#include <string>

namespace tallora {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that does not convert to a number, a date or a time.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value beyond the range of its type (an amount beyond the Currency range).
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be opened or read.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// An index outside a list's bounds.
class EListError : public Exception {
public:
    using Exception::Exception;
};

} // namespace tallora
