/*
 * Overwrites the graphic's alpha on each update, so alpha set elsewhere lasts only until the next
 * one.
 */
#include "foundation/GUIPruhlednostSetter.h"

#include "foundation/Functions.h"

namespace rl {

void GUIPruhlednostSetter::OnCreate() {
    graphic = GetComponent<Graphic>();
}

void GUIPruhlednostSetter::OnUpdate() {
    if (graphic && pruhlednostGetter) Functions::SetColorAlpha(*graphic, pruhlednostGetter->alpha);
}

}  // namespace rl
