/*
 * Turns a tap on the label into an opened link: the tap position is matched against the label's
 * links, and a hit is traced and then opened.
 */
#include "game/privacy/DialogLink.h"

#include "engine/core/OpenURL.h"
#include "engine/core/Trace.h"
#include "engine/ui/RichText.h"

namespace Qv::QvL {

void DialogLink::OnPointerClick(const engine::PointerEventData& data) {
    auto* label = GetComponent<engine::RichText>();
    if (!label) return;
    auto address = label->FindLinkAt(data.position, data.pressEventCamera);
    if (!address) return;
    engine::Trace::Write("open_url", {{"from", "consent_dialog"}});
    engine::OpenURL(*address);
}

}  // namespace Qv::QvL
