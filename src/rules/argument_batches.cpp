/*
 * Splits expanded arguments into runs whose names' summed cost stays within room. When everything
 * fits, one run holds the arguments unchanged. Otherwise the leading dash options repeat at the
 * head of every run, and each file argument's names are packed greedily. An argument split across
 * runs carries its typed text, pattern and matched flag into each run.
 */
#include "rules/argument_batches.h"

namespace rules {

ArgumentBatches SplitIntoBatches(const std::vector<ExpandedArgument>& arguments, std::size_t room,
                                 const std::function<std::size_t(const std::string&)>& cost)
{
    ArgumentBatches result;
    std::size_t total = 0;
    for (const ExpandedArgument& arg : arguments)
        for (const std::string& name : arg.names) total += cost(name);
    // Only names count here, not the options' typed text. For example, with room 10, names costing
    // 4 and 5 total 9, so there is one run as given.
    if (total <= room) {
        result.batches.push_back(arguments);
        return result;
    }

    // Options go to every run; what the packer takes for a file is spread.
    std::vector<ExpandedArgument> options;
    std::vector<const ExpandedArgument*> files;
    std::size_t optionsCost = 0;
    bool optionsEnded = false;
    for (const ExpandedArgument& arg : arguments) {
        // An option is unmatched typed text of two or more characters starting with '-', so a lone
        // '-' is a file. Once "--" is seen, nothing after it is an option.
        if (!optionsEnded && !arg.matched && arg.typed.text.size() > 1 && arg.typed.text.front() == '-') {
            options.push_back(arg);
            optionsCost += cost(arg.typed.text);
            optionsEnded = arg.typed.text == "--";
        } else {
            files.push_back(&arg);
        }
    }
    for (const ExpandedArgument* arg : files) {
        for (const std::string& name : arg->names)
            if (optionsCost + cost(name) > room) result.tooLong.push_back(name);
    }
    if (!result.tooLong.empty()) return result;

    std::vector<ExpandedArgument> batch = options;
    std::size_t used = optionsCost;
    for (const ExpandedArgument* arg : files) {
        bool started = false;  // this argument has a part in the current batch
        for (const std::string& name : arg->names) {
            const std::size_t c = cost(name);
            // Overflow closes the batch and starts a fresh one with the options. For example, with
            // room 10, options 3 and names costing 4 and 4, the second name gives 3+4+4=11>10 and
            // opens a new run.
            if (used + c > room) {
                result.batches.push_back(std::move(batch));
                batch = options;
                used = optionsCost;
                started = false;
            }
            if (!started) {
                batch.push_back({arg->typed, {}, arg->pattern, arg->matched});
                started = true;
            }
            batch.back().names.push_back(name);
            used += c;
        }
    }
    result.batches.push_back(std::move(batch));
    return result;
}

}  // namespace rules
