// What the report preview says above a report's pages, shown as a user opens it: the tests of
// the route report's columns read the preview's warning from it.
#pragma once

#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "event_waits.h"
#include "fake_prompter.h"
#include "main/appstate.h"
#include "main/reportpreview.h"
#include "report/pagedreport.h"

namespace plotwise::testing {

// The preview of the report, shown; what it says above the pages (empty when it says nothing).
inline QString PreviewWarning(std::unique_ptr<PagedReport> report) {
  QTemporaryDir dir;
  AppState state;
  state.programDir = dir.path();
  FakePrompter prompter;
  ReportPreview preview(std::move(report), state, prompter, nullptr);
  preview.show();
  if (!QTest::qWaitForWindowExposed(&preview, desktop::testing::kEventWaitMs)) {
    return QStringLiteral("(the preview was not shown)");
  }
  return preview.PageWarning()->isVisible() ? preview.PageWarning()->text() : QString();
}

}  // namespace plotwise::testing
