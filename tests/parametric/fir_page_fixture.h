// One of the FIR processes' pages opened on its template as the host's preset dialog opens it,
// over a payload the test owns.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fir_process_fixture.h"
#include "page_driver.h"

template <typename Settings>
class FirPageFixture : public FirProcessFixture {
protected:
    // Page `templateId` with `procedure` over `settings`, for a sound of `channels` at `rate`;
    // `show`: already shown once, as the host does.
    PageDriver& OpenPage(int32_t channels, uint32_t rate, uint32_t templateId, DLGPROC procedure,
                         const Settings& settings, bool show)
    {
        payload = settings;
        EditContext* ctx = Remake(channels, 16, rate);
        driver =
            std::make_unique<PageDriver>(ctx, templateId, procedure, &payload, static_cast<uint32_t>(sizeof payload));
        EXPECT_NE(driver->Page(), nullptr);
        if (show) {
            EXPECT_EQ(driver->Send(PDM_SHOW), 1);
        }
        return *driver;
    }
    void TearDown() override
    {
        driver.reset();
        FirProcessFixture::TearDown();
    }

    Settings payload{};
    std::unique_ptr<PageDriver> driver;
};
