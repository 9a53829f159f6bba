#pragma once
// The cost-share form by activity (Rendicon), shown modally by the method choice.
namespace vordan::shares {

void MostraRendicon();

}  // namespace vordan::shares
