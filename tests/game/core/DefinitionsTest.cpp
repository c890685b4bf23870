/*
 * Pins down constants and small helper types that other code relies on by value: enum numbers,
 * names as text, listener lists and layer lookups. Most checks need no engine, but the layer test
 * creates a runtime and changes the layer table as it goes.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "game/core/DelegateDefine.h"
#include "game/core/Define.h"
#include "game/core/InspectorData.h"
#include "game/core/kInGameStatus.h"

using App::Core::Define;
using App::Core::DelegateDefine;

namespace {

TEST(DefineTest, NumberingIsFixed) {
    EXPECT_EQ(static_cast<int>(Define::kSe::Fall), 4);
    EXPECT_EQ(static_cast<int>(Define::kLocation::Cork), 4);
    EXPECT_EQ(static_cast<int>(Define::kBall::Ball2048), 10);
    EXPECT_EQ(static_cast<int>(Define::kDead::Blood), 2);
    EXPECT_EQ(static_cast<int>(kInGameStatus::Retry), 9);
    EXPECT_EQ(Define::ClearCoin, 10);
    // The number on a ball is not its enum value: Ball2048 has the value 10, while BallNumber
    // gives 1024 for Ball1024.
    EXPECT_EQ(Define::BallNumber(Define::kBall::Ball2), 2);
    EXPECT_EQ(Define::BallNumber(Define::kBall::Ball1024), 1024);
    EXPECT_STREQ(ToString(kInGameStatus::CantTouchPlaying), "CantTouchPlaying");
    // A value outside the enum gives a fixed text instead of failing.
    EXPECT_STREQ(ToString(static_cast<kInGameStatus>(42)), "Unknown");
}

TEST(DelegateDefineTest, ListenersAddUpAndAnUnsetDelegateIsFalse) {
    DelegateDefine::DelegateWithBool onSkip;
    EXPECT_FALSE(onSkip);
    std::vector<bool> seen;
    onSkip += [&](bool flg) { seen.push_back(flg); };
    // Adding a listener returns an id, and removing it later takes that id.
    int second = (onSkip += [&](bool flg) { seen.push_back(!flg); });
    ASSERT_TRUE(onSkip);
    onSkip(true);
    onSkip -= second;
    onSkip(false);
    // The first call adds true and then its opposite, false. With the second listener removed, the
    // last call adds only its own false.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

TEST(InspectorDataTest, LayersAreLookedUpByNameAtRunTime) {
    engine::Runtime rt;
    EXPECT_EQ(InspectorData::Layer::Default(), 0);
    // Layer 0 as a mask is 1 << 0 = 1.
    EXPECT_EQ(InspectorData::Layer::GetBitLayer(InspectorData::Layer::kLayer::Default), 1);
    // Not in the table yet: -1, so the mask is bit 31 (the shift count is taken modulo 32).
    EXPECT_EQ(InspectorData::Layer::Touchable(), -1);
    EXPECT_EQ(static_cast<unsigned>(InspectorData::Layer::BitTouchable()), 1u << 31);
    // Naming a layer changes the answers at once, so the lookup does not keep an earlier result
    // such as the -1 above.
    engine::LayerMask::SetLayerName(8, "Touchable");
    EXPECT_EQ(InspectorData::Layer::Touchable(), 8);
    EXPECT_EQ(InspectorData::Layer::BitTouchable(), 1 << 8);
    EXPECT_EQ(InspectorData::Tag::DeadLine, "DeadLine");
}

}  // namespace
