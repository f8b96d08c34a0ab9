#pragma once
// What the program says to the user at start-up and while it serves a request, exactly as
// shown.
#include <string>

namespace cofrix::app::texts {

inline constexpr wchar_t kApplicationTitle[] = L"Cofrix";

inline std::wstring PasswordNeededFirst(const std::wstring& title) {
  return L"Antes de utilizar o " + title + L" é necessário definir uma senha de acesso";
}
inline std::wstring PasswordNeeded(const std::wstring& title) {
  return L"Para utilizar o " + title + L" é necessário definir uma senha de acesso";
}

inline std::wstring RegistryDamaged(const std::wstring& file) {
  return L"Não foi possível ler o registro\r\r" + file +
         L"\r\rO arquivo está danificado e não foi alterado.";
}

inline constexpr wchar_t kAskToFreeAccess[] =
    L"Você não tem acesso a esta pasta\r\rDeseja tentar liberar o acesso a esta pasta?";

inline std::wstring CannotUnprotectMissing(const std::wstring& folder) {
  return L"Não foi possível desproteger\r\r" + folder + L"\r\rA pasta não existe";
}
inline std::wstring CannotUnprotectLink(const std::wstring& folder) {
  return L"Não foi possível desproteger\r\r" + folder +
         L"\r\rA pasta é um link para outro local.";
}
inline constexpr wchar_t kCannotUnprotect[] =
    L"Não foi possível desproteger a pasta\rVerifique se está logado no Windows como "
    L"administrador";

inline constexpr wchar_t kSystemLibrary[] =
    L"Esta não é uma pasta comum.\r\rÉ uma biblioteca do sistema e não pode ser "
    L"alterada.\r\rCrie uma nova pasta dentro desta biblioteca, mova os arquivos para ela e "
    L"então proteja";
inline constexpr wchar_t kNetworkDrive[] = L"Não é habilitado proteger em unidades de rede";
inline std::wstring CannotProtectMissing(const std::wstring& folder) {
  return L"Não foi possível proteger\r\r" + folder + L"\r\rA pasta não existe";
}
inline std::wstring CannotProtectLink(const std::wstring& folder) {
  return L"Não foi possível proteger\r\r" + folder +
         L"\r\rA pasta é um link para outro local. Proteja a pasta original.";
}
inline constexpr wchar_t kCannotProtect[] = L"Não foi possível proteger a pasta";
inline constexpr wchar_t kNeedsNtfs[] =
    L"É necessário que a unidade esteja formatada em NTFS para permitir a proteção de "
    L"pastas.\r\rVerifique, nas propriedades da unidade, se está formatada em NTFS";

// What `cofrix --help` prints on Linux.
inline constexpr wchar_t kUsage[] =
    L"Uso: cofrix [PEDIDO]\n"
    L"     cofrix --help | --version\n"
    L"\n"
    L"Sem PEDIDO, o Cofrix pede a senha de acesso e abre a janela principal, onde se\n"
    L"escolhe o ícone das pastas protegidas, se altera a senha e se abre a ajuda.\n"
    L"Na primeira vez, ele pede que você defina a senha.\n"
    L"\n"
    L"Pedidos (PASTA é um caminho do Linux, /home/ana/Fotos, ou do Windows, C:\\Fotos):\n"
    L"  (P)PASTA   protege a pasta\n"
    L"  (D)PASTA   desprotege a pasta e a abre\n"
    L"  (A)PASTA   abre a pasta; se ela estiver protegida, desprotege-a antes\n"
    L"  PASTA      protege a pasta\n"
    L"No shell, escreva o pedido entre aspas simples: cofrix '(P)/home/ana/Fotos'\n"
    L"\n"
    L"No terminal, digite a senha e tecle Enter. Esc, ou Enter numa linha vazia, mostra\n"
    L"os botões da janela (escolha pelo número). Ctrl-C cancela o pedido.\n"
    L"\n"
    L"Variáveis de ambiente:\n"
    L"  COFRIX_DRIVE_C        a pasta que faz as vezes de C:\\ (padrão: /)\n"
    L"  COFRIX_DRIVE_D...     a pasta de outra unidade\n"
    L"  COFRIX_REGISTRY       a pasta do registro (padrão: $XDG_DATA_HOME/cofrix)\n"
    L"  COFRIX_OPENER         o comando que abre as pastas e a ajuda (padrão: xdg-open)\n"
    L"  COFRIX_UI             tty ou headless (padrão: tty quando a entrada é um terminal)\n"
    L"  COFRIX_ANSWERS        headless: um arquivo de respostas, uma por linha\n"
    L"  COFRIX_TRANSCRIPT     headless: um arquivo onde cada janela e mensagem é anotada\n"
    L"  COFRIX_UPDATE_SERVER  o servidor de atualizações\n"
    L"  COFRIX_UPDATE_KEY     a chave pública (PEM) que assina as atualizações\n";

}  // namespace cofrix::app::texts
