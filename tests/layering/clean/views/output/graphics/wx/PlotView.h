#pragma once
#include "views/output/report/NumberFormat.h"
#include "views/input/tables/wx/TableView.h"
#include "views/common/wx/ViewDocument.h"
