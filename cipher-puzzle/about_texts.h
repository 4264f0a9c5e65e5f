// The two text pages of glyphant's about box: the maker's page (Halvorn Publishing, the
// collection, ordering, the contest) and the limited warranty. Tables of lines ended by a
// null pointer; a line that begins with winlib::kCenterMark is shown and printed centred.
#pragma once

namespace glyphant {

extern const char* const kMakerPageLines[];
extern const char* const kWarrantyLines[];

}  // namespace glyphant
