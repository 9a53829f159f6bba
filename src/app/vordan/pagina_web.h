#pragma once
// The program reads the identity token in a real browser: the page of the identity service
// may ask the user to sign in, which a plain reader of the page could not let happen.

namespace vordan {

// Binds the embedded web page as the page the windows make for the token.
void collegaPaginaWeb();

}  // namespace vordan
