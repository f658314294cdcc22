// Every common control survives its parent destroying it inside each notification its
// paint, mouse, keyboard and message paths send (rows: destroy_in_notification_cases.cpp).
#include "destroy_in_notification.h"

namespace {

class DestroyInNotification : public ControlTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInNotification, TheParentMayDestroyTheControlInsideEachNotification)
{
    std::vector<ParentSend> sends = runDestroyInEveryNotification(host, GetParam());
    EXPECT_FALSE(sends.empty()) << GetParam().name << ": the path sends nothing";
}

INSTANTIATE_TEST_SUITE_P(CommonControls, DestroyInNotification, ::testing::ValuesIn(controlDestroyCases()),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return testNameOf(info.param.name); });

} // namespace
