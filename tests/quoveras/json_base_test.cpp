/*
 * Checks that QVJsonBase collects errors in call order in a trace it alone holds, that a null
 * message is stored as empty, and that clearing drops the trace.
 */
#include <gtest/gtest.h>

#include "quoveras/json/QVJsonBase.h"
#include "quoveras/json_support.h"

namespace {

struct Base : quoveras::QVJsonBase {};

} // namespace

TEST(QVJsonBase, TraceKeepsErrorsInOrderUntilCleared) {
    auto* base = new Base();
    EXPECT_EQ(base->getErrorTrace(), nullptr);
    base->addError(3, "inner");
    base->addError(7, nullptr);
    EXPECT_EQ(jsontest::traceOf(base->getErrorTrace()), (jsontest::Trace{{3, "inner"}, {7, ""}}));
    EXPECT_EQ(base->getErrorTrace()->getReferenceCount(), 1u);
    base->clearErrorTrace();
    EXPECT_EQ(base->getErrorTrace(), nullptr);
    base->release();
}
