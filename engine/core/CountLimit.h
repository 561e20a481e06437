#pragma once
// Counts that make objects or particles at run time (pool sizes, spawner sizes, particle counts)
// are ranged in the component's reflect, so content past the limit is refused when it loads. A
// count set past it another way (from code, or a field changed after loading) is cut to the limit
// where the objects are made, with a log line naming the component, its object and the field.
#include <string_view>

namespace engine {

class Component;

/// `asked` kept within 0..max; a value outside is logged once per call as
/// "<Type> on '<object>': <field> <asked> is out of range 0..<max>: using <kept>".
int limitCount(const Component& who, std::string_view field, long long asked, int max);

} // namespace engine
