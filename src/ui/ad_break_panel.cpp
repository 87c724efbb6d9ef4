/*
 * Mirrors the ad facade's break state onto a dimmed countdown card and puts that card through the
 * queue of modal panels. While enabled, the component listens for state changes and also answers
 * the facade's question whether a break may start. Both paths meet in the modal: Refresh opens or
 * closes it and shows the card only when the break is active and the modal has its turn.
 */
#include "ui/ad_break_panel.h"

#include "ads/ads_manager.h"
#include "platform/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

using namespace platform;

AdBreakPanel& AdBreakPanel::Build(Transform& parent) {
    Engine::BuildScope scope(Engine::Current());
    RectTransform& root = UIFactory::CreateStretched("AdBreak", parent);
    auto& view = root.gameObject().AddComponent<AdBreakPanel>();

    Image& dim = UIFactory::CreateImage("AdBreakPanel", root.transform(), "panel_dim",
                                        Color(0.05f, 0.05f, 0.12f, 0.75f));
    dim.rectTransform()->Stretch();
    Image& card = UIFactory::CreateImage("Card", dim.transform(), "panel_rounded", Color::FromHex(0xFFF4D6));
    card.rectTransform()->sizeDelta = {700.0f, 420.0f};
    card.raycastTarget = false;
    Text& title = UIFactory::CreateText("Title", card.transform(), "Ad break in", 60);
    title.color = Color::FromHex(0x5A3A1A);
    title.rectTransform()->anchoredPosition = {0.0f, 110.0f};
    title.rectTransform()->sizeDelta = {640.0f, 100.0f};
    Text& counter = UIFactory::CreateText("Counter", card.transform(), "", 150);
    counter.color = Color::FromHex(0xE8553E);
    counter.rectTransform()->anchoredPosition = {0.0f, -50.0f};
    counter.rectTransform()->sizeDelta = {400.0f, 200.0f};

    view.panel = &dim.gameObject();
    view.counterText = &counter;
    // The component sits on the root, not on this panel, so hiding the panel leaves the
    // component's own object active and listening.
    dim.gameObject().SetActive(false);
    return view;
}

void AdBreakPanel::OnEnable() {
    auto& state = Velmora::AdsManager::AdBreakPanel();
    listener_ = state.OnChanged.Subscribe([this] { Refresh(); });
    // Asks for the screen and answers whether it is already ours. After a false answer the request
    // stays open until Refresh finds the break neither active nor waiting, or the component is
    // disabled.
    state.mayStart = [this] {
        modal_.Open();
        return modal_.IsShown();
    };
    // Picks up whatever the state became before the subscription existed.
    Refresh();
}

void AdBreakPanel::OnDisable() {
    auto& state = Velmora::AdsManager::AdBreakPanel();
    // The listener and the start check both capture this component, so neither may stay behind in
    // the facade's state.
    listener_.Reset();
    state.mayStart = nullptr;
    modal_.Close();
    if (panel) panel->SetActive(false);
}

void AdBreakPanel::Refresh() {
    const auto& state = Velmora::AdsManager::AdBreakPanel();
    // Done, or given up while it waited: the screen goes to the next panel in line.
    if (!state.active && !state.waiting) modal_.Close();
    // A countdown told to run without asking first still takes the screen only in its turn.
    if (state.active) modal_.Open();
    // Both are needed: an active break whose modal is still queued stays hidden, and so does a
    // shown modal whose break is only waiting.
    const bool shown = state.active && modal_.IsShown();
    if (counterText) counterText->text = state.counterText;
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}
