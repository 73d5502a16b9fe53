// The guard at every place where Qt calls into our code: no exception crosses a Qt frame.
#pragma once

#include "platform/numbers.h"

#include <exception>
#include <utility>


// Reports an error that ended a reaction through the default error report.
void reportConversionError(const ConversionError& error) noexcept;
void reportUnexpectedError(const char* what) noexcept;

// Runs a reaction; a conversion error ends it (with every nested reaction) and is
// reported, what it changed before stays changed, and the event loop goes on.
template <class F>
void runGuarded(F&& reaction) noexcept
{
    try {
        std::forward<F>(reaction)();
    } catch (const ConversionError& error) {
        reportConversionError(error);
    } catch (const std::exception& error) {
        reportUnexpectedError(error.what());
    } catch (...) {
        reportUnexpectedError(nullptr);
    }
}
