import { Switch, type SwitchProps } from "../../components/Switch";

/** An on/off switch row: the label at the left, the switch at the right. */
export function SwitchRow(props: SwitchProps) {
  return (
    <div className="flex items-center justify-between px-5 py-4">
      <span className="text-text">{props.label}</span>
      <Switch {...props} />
    </div>
  );
}
