// The entry point of the renderer module that nettar-calc loads for --report.
#include <QtGlobal>

#include "render/batchrenderer.h"

extern "C" Q_DECL_EXPORT const nettar::ReportRenderer* nettar_report_renderer(int version) {
    return version == nettar::kReportRendererVersion ? &nettar::linkedReportRenderer() : nullptr;
}
