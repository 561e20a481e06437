// The real content folder passes the content check: every prefab, resource template and scene
// loads, every reference resolves, every template can be copied.
#include "engine/assets/ContentCheck.h"
#include "engine/assets/ContentDir.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(ContentCheck, RealContentHasNoProblems) {
    std::ostringstream out;
    const int problems = engine::runContentCheck(engine::defaultContentDir(), out);
    EXPECT_EQ(problems, 0) << out.str();
}
