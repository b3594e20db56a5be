#include "records/distributions.h"

void DepositDepthRecorder::WriteDistributions(Json& file) const {
  Json dose = Json::array();
  for (int r = 0; r < m_.Rows().Bins(); ++r) dose.push_back(m_.RowSum(r));
  file["deposit_depth"] = {{"edges", Edges(m_.Rows())}, {"sums_kev", dose}};
  file["units"]["deposit_depth"] = "nm below the top face; keV";
}

void DepositMapRecorder::WriteDistributions(Json& file) const {
  Json rows = Json::array();
  for (int r = 0; r < m_.Rows().Bins(); ++r) {
    Json row = Json::array();
    for (int c = 0; c < m_.Cols().Bins(); ++c) row.push_back(m_.Sum(r, c));
    rows.push_back(row);
  }
  file["deposit_map"] = {{"depth_edges", Edges(m_.Rows())}, {"x_edges", Edges(m_.Cols())}, {"sums_kev", rows}};
  file["units"]["deposit_map"] = "nm below the top face x nm along x (summed over z); keV";
  file["outside"]["deposit_kev"] = m_.Outside();
}
