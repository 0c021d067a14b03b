#pragma once

#include <doctest/doctest.h>

#include <stdexcept>

// The failure of that type the action throws; fails the test when it throws none.
template <typename Failure, typename Action>
Failure FailureOf(Action action)
{
    try {
        action();
    } catch (const Failure &failure) {
        return failure;
    }
    FAIL("no failure thrown");
    throw std::logic_error("not reached: FAIL ends the test");
}
