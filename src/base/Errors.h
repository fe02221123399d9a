#pragma once

#include <stdexcept>
#include <string>

// Server data or state the client cannot accept. It is a logic error so that the
// application's last-resort catcher can tell it from other standard exceptions.
class server_error : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A fault of the client itself; its text goes to the log unchanged before the fatal box.
class internal_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
