// The program's exception class: a constant location text such as "clDisplay::Initialize".
#pragma once

class clException {
public:
    explicit clException(const char* where) noexcept
        : fWhere(where)
    {
    }

    const char* What() const noexcept { return fWhere; }

private:
    const char* fWhere;
};
