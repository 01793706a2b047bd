/*
 * Derives a window's log coverage from its summary; the covered text is the window's length in
 * minutes less its unknown minutes.
 */
#include "DormiscopeCore/lines/Coverage.h"

#include "DormiscopeCore/text/DurationText.h"

namespace DormiscopeCore {

Coverage::Coverage(const NightSummary& day, const icu::Locale& locale)
    : none(day.stretches.empty()),
      full(day.unknownMinutes < 0.5),
      covered(DurationText::shortForm(day.window.duration / 60 - day.unknownMinutes, locale)) {}

}  // namespace DormiscopeCore
