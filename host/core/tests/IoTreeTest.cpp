#include "host/core/IoTree.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/core/HostCore.h"
#include "host/core/tests/FakeEntry.h"

namespace {

// Items of the chain, by their point.
constexpr int kEmergencyStopPit = 5;  // input 3
constexpr int kTravelRelay = 21;      // output 277

const std::vector<uint32_t> kFedInputs = {35, 36, 53, 231, 232, 233};

class SafetyChain : public ::testing::Test {
protected:
    SafetyChain() : image(CSharedIoImage::CreateLocal()), host(*image, 1, entry, nullptr, nullptr) {}
    void SetUp() override {
        host.SetInitialInputs();
        host.SetOutput(277, 1);  // travel relay on: the chain is closed
    }
    int32_t In(uint32_t point) const { return image->Input(1, point); }

    CFakeEntry entry;
    std::unique_ptr<CSharedIoImage> image;
    CHostCore host;
};

std::vector<uint32_t> ChainInputsFrom(uint32_t first) {
    std::vector<uint32_t> points;
    for (uint32_t p = first; p <= 17; ++p) points.push_back(p);
    points.push_back(34);
    points.insert(points.end(), kFedInputs.begin(), kFedInputs.end());
    return points;
}

}  // namespace

TEST(IoCatalogue, NamesThePointsOfTheTreeOnceEach) {
    std::set<uint32_t> inputs;
    std::set<uint32_t> outputs;
    int headings = 0;
    for (int item = 1; item <= IoCatalogue::kItemCount; ++item) {
        if (!IoCatalogue::IsItem(item)) continue;
        const CIoItemDef& def = IoCatalogue::Items()[static_cast<size_t>(item)];
        ASSERT_NE(def.text, nullptr) << item;
        if (def.kind == IoTreeItemKind::Heading) ++headings;
        if (IsInputKind(def.kind)) {
            EXPECT_TRUE(inputs.insert(def.point).second) << "input " << def.point;
        }
        if (IsOutputKind(def.kind)) {
            EXPECT_TRUE(outputs.insert(def.point).second) << "output " << def.point;
        }
    }
    std::set<uint32_t> expectedInputs = {34, 35, 36, 53, 55, 232, 233, 238, 239, 261, 262, 263, 265, 267};
    for (uint32_t p = 1; p <= 17; ++p) expectedInputs.insert(p);
    for (const auto& [first, last] : std::vector<std::pair<uint32_t, uint32_t>>{
             {81, 87}, {90, 98}, {101, 105}, {117, 180}, {242, 244}, {248, 250}, {270, 273}}) {
        for (uint32_t p = first; p <= last; ++p) expectedInputs.insert(p);
    }
    std::set<uint32_t> expectedOutputs = {0, 231, 271, 272, 299, 300, 301, 302};
    for (const auto& [first, last] :
         std::vector<std::pair<uint32_t, uint32_t>>{{1, 224}, {247, 251}, {262, 268}, {277, 285}}) {
        for (uint32_t p = first; p <= last; ++p) expectedOutputs.insert(p);
    }
    EXPECT_EQ(inputs, expectedInputs);
    EXPECT_EQ(outputs, expectedOutputs);  // output 0 is the chain summary
    EXPECT_EQ(headings + static_cast<int>(inputs.size() + outputs.size()), IoCatalogue::kItemCount - 1);
}

TEST(IoCatalogue, FloorNodeItemsFollowTheNodeRule) {
    struct Case {
        const char* node;
        const char* child;
        uint32_t point;
    };
    const Case cases[] = {
        {"Node 11", "Call Up", 125},   {"Node 11", "Arrival", 9}, {"Node 12", "Call Up", 117},
        {"Node 12", "Arrival", 1},     {"Node 82", "Ind 7", 168}, {"Node 81", "Ind 7", 224},
        {"Node 42", "Call Down", 136},
    };
    const auto& items = IoCatalogue::Items();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " / " + c.child);
        bool found = false;
        for (int item = 1; item <= IoCatalogue::kItemCount && !found; ++item) {
            if (!IoCatalogue::IsItem(item) || std::string(items[static_cast<size_t>(item)].text) != c.child) continue;
            // Walk up to the node heading.
            int parent = items[static_cast<size_t>(item)].parent;
            while (parent != 0 && std::string(items[static_cast<size_t>(parent)].text).rfind("Node ", 0) != 0) {
                parent = items[static_cast<size_t>(parent)].parent;
            }
            if (parent == 0 || std::string(items[static_cast<size_t>(parent)].text) != c.node) continue;
            found = true;
            EXPECT_EQ(items[static_cast<size_t>(item)].point, c.point);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(SafetyChain, StartUpInputsLeaveTheLockContactsCutWhileTheTravelRelayIsOff) {
    CFakeEntry freshEntry;
    auto freshImage = CSharedIoImage::CreateLocal();
    CHostCore fresh(*freshImage, 2, freshEntry, nullptr, nullptr);
    fresh.SetInitialInputs();
    for (const uint32_t p : {1u, 2u, 17u, 34u, 55u, 98u, 245u, 274u}) EXPECT_EQ(freshImage->Input(2, p), 1) << p;
    for (const uint32_t p : {35u, 36u, 53u, 231u, 232u, 233u, 277u}) EXPECT_EQ(freshImage->Input(2, p), 0) << p;
    // The chain's items show the contacts as set, and voltage up to the open travel relay.
    EXPECT_EQ(fresh.IoItem(22).value, 1);
    EXPECT_EQ(fresh.IoItem(20).stateImage, IoStateImage::kVoltage);
    EXPECT_EQ(fresh.IoItem(kTravelRelay).stateImage, IoStateImage::kNoVoltage);
    EXPECT_EQ(fresh.IoItem(IoCatalogue::kChainSummary).overlay, IoOverlay::kChainBroken);
}

TEST_F(SafetyChain, OpeningAContactCutsEveryContactAfterItAndClosingItRestoresThem) {
    for (const uint32_t p : ChainInputsFrom(1)) ASSERT_EQ(In(p), 1) << p;
    host.ToggleIoItem(kEmergencyStopPit);
    EXPECT_EQ(In(1), 1);
    EXPECT_EQ(In(2), 1);
    for (const uint32_t p : ChainInputsFrom(3)) EXPECT_EQ(In(p), 0) << p;
    EXPECT_EQ(host.IoItem(kEmergencyStopPit).value, 0);
    EXPECT_EQ(host.IoItem(6).value, 1);  // later contacts keep their own state
    EXPECT_EQ(host.IoItem(4).stateImage, IoStateImage::kVoltage);
    EXPECT_EQ(host.IoItem(kEmergencyStopPit).stateImage, IoStateImage::kNoVoltage);
    EXPECT_EQ(host.IoItem(23).stateImage, IoStateImage::kNoVoltage);
    EXPECT_EQ(host.IoItem(IoCatalogue::kSafetyRelay).overlay, IoOverlay::kNone);

    host.ToggleIoItem(kEmergencyStopPit);
    for (const uint32_t p : ChainInputsFrom(1)) EXPECT_EQ(In(p), 1) << p;
    EXPECT_EQ(host.IoItem(IoCatalogue::kChainSummary).overlay, IoOverlay::kOn);
    EXPECT_EQ(host.IoItem(IoCatalogue::kSafetyCircuitOk).stateImage, IoStateImage::kVoltage);
}

TEST_F(SafetyChain, TravelRelayFeedsTheLockContactsAndTheRelaysAtOnce) {
    entry.inputs.clear();
    host.SetOutput(277, 0);
    for (const uint32_t p : kFedInputs) EXPECT_EQ(In(p), 0) << p;
    for (uint32_t p = 1; p <= 17; ++p) EXPECT_EQ(In(p), 1) << p;
    EXPECT_EQ(In(34), 1);
    // Each fed input reached the controller once, from this elevator.
    std::vector<uint32_t> changed;
    for (const auto& input : entry.inputs) changed.push_back(input.point);
    EXPECT_EQ(changed, (std::vector<uint32_t>{35, 36, 53, 231, 233, 232}));
    host.SetOutput(277, 1);
    for (const uint32_t p : kFedInputs) EXPECT_EQ(In(p), 1) << p;
}

// With the mains off the battery-travel output feeds the chain behind the power supply's contact; the 220 V
// relay needs the mains.
TEST_F(SafetyChain, TheBatteryFeedsTheChainBehindTheOpenPowerSupply) {
    host.SetOutput(277, 1);
    host.ToggleIoItem(IoCatalogue::kChainFirst);
    for (const uint32_t p : ChainInputsFrom(1)) ASSERT_EQ(In(p), 0) << p;
    host.SetOutput(HostIo::OUT_BATTERY_TRAVEL, 1);
    EXPECT_EQ(In(1), 0);
    for (const uint32_t p : ChainInputsFrom(2)) EXPECT_EQ(In(p), p == HostIo::IN_RELAY_220V ? 0 : 1) << p;
    host.SetOutput(HostIo::OUT_BATTERY_TRAVEL, 0);
    for (const uint32_t p : ChainInputsFrom(2)) EXPECT_EQ(In(p), 0) << p;
    host.ToggleIoItem(IoCatalogue::kChainFirst);
    EXPECT_EQ(In(232), 1);
}

TEST_F(SafetyChain, SafetyCircuitOkIsSetAgainFromTheChainAfterADoubleClick) {
    entry.inputs.clear();
    host.ToggleIoItem(IoCatalogue::kSafetyCircuitOk);
    EXPECT_EQ(In(53), 1);
    EXPECT_EQ(entry.inputs, (std::vector<CFakeEntry::CInput>{{1, 53, 0}, {1, 53, 1}}));
    EXPECT_EQ(host.IoItem(IoCatalogue::kSafetyCircuitOk).value, 1);
}

TEST_F(SafetyChain, HeadingsAndOutputsDoNotReactToADoubleClick) {
    entry.inputs.clear();
    for (const int item : {1, IoCatalogue::kChainSummary, kTravelRelay, IoCatalogue::kSafetyRelay, 26, 0, 449}) {
        host.ToggleIoItem(item);
    }
    EXPECT_TRUE(entry.inputs.empty());
    EXPECT_EQ(image->Output(1, 277), 1);
}

TEST_F(SafetyChain, SetInputShowsTheStoredByte) {
    host.SetInput(82, 0x101);  // Car node / Door / Main side / Open
    EXPECT_EQ(In(82), 1);
    EXPECT_EQ(host.IoItem(61).value, 1);
    EXPECT_EQ(host.IoItem(61).overlay, IoOverlay::kInputOn);
    // A chain contact stored as closed keeps the chain closed.
    host.SetInput(3, 0x201);
    EXPECT_EQ(host.IoItem(kEmergencyStopPit).value, 1);
    for (const uint32_t p : ChainInputsFrom(1)) EXPECT_EQ(In(p), 1) << p;
}

TEST_F(SafetyChain, OrdinaryInputTogglesWithItsOverlay) {
    host.ToggleIoItem(61);  // Car node / Door / Main side / Open, input 82
    EXPECT_EQ(In(82), 1);
    EXPECT_EQ(host.IoItem(61).overlay, IoOverlay::kInputOn);
    host.ToggleIoItem(61);
    EXPECT_EQ(In(82), 0);
    EXPECT_EQ(host.IoItem(61).overlay, IoOverlay::kNone);
}

namespace {

// Records the I/O tree items the host shows; the other calls are not looked at.
class CItemView : public CHostView {
public:
    void OnOutputChanged(uint32_t, int32_t) override {}
    void OnIoItemChanged(int item, const CIoItemState& state) override { items.emplace_back(item, state); }
    void OnDisplayChanged(const CDisplaySnapshot&) override {}
    void OnStatus(uint8_t, uint8_t, uint8_t) override {}
    void OnCarPosition(int32_t) override {}
    void OnDoorPosition(uint8_t, int32_t) override {}
    void OnFloorNodes(const CFloorNodeMap&) override {}
    void OnDebugLine(const std::string&) override {}
    void OnTerminalText(const std::string&) override {}
    bool OnAlarmRecord(const CAlarmRecord&) override { return true; }

    std::vector<std::pair<int, CIoItemState>> items;
};

}  // namespace

TEST(IoTreeView, EachChangedItemIsShownOnceWithItsStateAndOnlyUntilItIsShown) {
    CFakeEntry entry;
    auto image = CSharedIoImage::CreateLocal();
    CItemView view;
    CHostCore host(*image, 1, entry, nullptr, &view);
    host.SetInitialInputs();
    host.SetOutput(277, 1);
    view.items.clear();
    // The items one host call showed; each shows the state it has after the call.
    const auto shownItems = [&] {
        std::vector<int> items;
        for (const auto& [item, state] : view.items) {
            EXPECT_EQ(state, host.IoItem(item)) << "item " << item;
            items.push_back(item);
        }
        view.items.clear();
        return items;
    };

    // Opening the pit's stop: its own value first, then the voltage behind it in series order, then the
    // chain's result and the relays it feeds.
    host.ToggleIoItem(kEmergencyStopPit);
    std::vector<int> opened;
    for (int item = kEmergencyStopPit; item <= IoCatalogue::kChainLast; ++item) opened.push_back(item);
    for (const int item :
         {IoCatalogue::kChainSummary, IoCatalogue::kSafetyRelay, IoCatalogue::kRelay24V, IoCatalogue::kRelay220V}) {
        opened.push_back(item);
    }
    EXPECT_EQ(shownItems(), opened);

    // Writes that leave every item as it is show nothing; the next change shows its items again.
    host.SetOutput(277, 1);
    host.SetInput(3, 0);
    EXPECT_TRUE(shownItems().empty());
    host.ToggleIoItem(kEmergencyStopPit);
    EXPECT_EQ(shownItems(), opened);
}

namespace {

// Counts the inputs the tree sets: an evaluation of the chain sets at least the safety circuit's inputs.
struct CInputCounter {
    void Set(uint32_t, uint32_t) { ++count; }
    int count = 0;
};

}  // namespace

TEST(IoTreeValues, OnlyThePointsOfChainElementsEvaluateTheChain) {
    // Every point of the image, both spaces: the tree's answer must follow the catalogue's kind of the point's
    // first item.
    for (uint32_t point = 0; point <= HostIo::kLastPoint; ++point) {
        for (const bool output : {false, true}) {
            SCOPED_TRACE((output ? "output " : "input ") + std::to_string(point));
            CIoTreeValues tree;
            CInputCounter counter;
            const auto changeInput = CIoTreeValues::ChangeInputFn::Of<&CInputCounter::Set>(counter);
            const int item = output ? tree.OutputItem(point) : tree.InputItem(point);
            if (output)
                tree.SetOutputItem(point, 1, IoOverlay::kOn, changeInput);
            else
                tree.SetInputItem(point, 1, changeInput);
            const IoTreeItemKind kind =
                item != 0 ? IoCatalogue::Items()[static_cast<size_t>(item)].kind : IoTreeItemKind::Heading;
            const bool inChain = kind == (output ? IoTreeItemKind::ChainOutput : IoTreeItemKind::ChainInput);
            EXPECT_EQ(counter.count > 0, inChain);
            // An element of the chain shows what the chain makes of it.
            if (item != 0 && !inChain) {
                EXPECT_EQ(tree.Item(item).value, 1);
            }
        }
    }
}
