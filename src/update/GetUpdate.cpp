#include "update/GetUpdate.h"

namespace cofrix::update {

std::wstring GetUpdate(DL& dl, std::wstring_view server, const ProgramVersion& local,
                       std::wstring_view title) {
  return ClassifyAnswer(dl.GetConteudo(UpdateRequestUrl(server, title)), local, title);
}

}  // namespace cofrix::update
